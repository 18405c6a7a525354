/*
 * Holds the GLSL ES 3.00 sources for lit meshes, the sun's depth pass, water, particles, the
 * background and the canvas. The lit and water fragment shaders are joined from adjacent string
 * literals, so both get the same colour and shadow functions from the two macros. Attribute
 * locations are fixed in the text and must match the vertex arrays, and uniform names must match
 * the strings passed to ShaderProgram. Each source has to begin with its version line, with not
 * even a line break before it. Particles and canvas write premultiplied colour; meshes, water and
 * background write alpha 1.
 */
#include "render/Shaders.h"

namespace render {

// Colours arrive as display values; lighting runs on linear values and the result goes back to
// display values at the end (the framebuffer is not sRGB, so that WebGL 2 shows the same).
#define BL_COLOUR_HELPERS                                                          \
    "vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }\n"        \
    "vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }\n" \
    "vec3 softClip(vec3 c) {\n"                                                    \
    "    vec3 over = max(c - 0.8, vec3(0.0));\n"                                   \
    "    return min(c, vec3(0.8)) + 0.2 * (1.0 - exp(-over / 0.2));\n"             \
    "}\n"

// shadowAt returns the share of sunlight reaching a point, from 0 in full shadow to 1 in full
// light. The point is moved 0.035 along its normal and its depth lowered by 0.0012; without these
// a surface would speckle itself with shadow. Points beside the map or beyond its far end count as
// lit. Nine lookups 1.3 texels apart are averaged, so three lit ones out of nine give 0.33 and the
// edge comes out soft. The sampler compares depths, so the texture needs its compare mode switched
// on.
#define BL_SHADOW_LOOKUP                                                                        \
    "uniform highp sampler2DShadow uShadowMap;\n"                                               \
    "uniform mat4 uLightViewProj;\n"                                                            \
    "uniform vec2 uShadowTexel;\n"                                                              \
    "uniform float uShadowOn;\n"                                                                \
    "float shadowAt(vec3 world, vec3 n) {\n"                                                    \
    "    if (uShadowOn < 0.5) return 1.0;\n"                                                    \
    "    vec4 l = uLightViewProj * vec4(world + n * 0.035, 1.0);\n"                             \
    "    vec3 c = l.xyz / l.w * 0.5 + 0.5;\n"                                                   \
    "    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;\n" \
    "    float s = 0.0;\n"                                                                      \
    "    for (int y = -1; y <= 1; ++y)\n"                                                       \
    "        for (int x = -1; x <= 1; ++x)\n"                                                   \
    "            s += texture(uShadowMap, vec3(c.xy + vec2(x, y) * uShadowTexel * 1.3,\n"       \
    "                                         c.z - 0.0012));\n"                                \
    "    return s / 9.0;\n"                                                                     \
    "}\n"

// Places one instance of a mesh. aAux shifts a vertex along local y before the model matrix: with
// the 0.5 that fill writes, an aAux of 1 raises it by half a unit, which the model then scales.
// vEdge is 0 on a face along an axis and 1 - 0.707 = 0.293 where the normal leans 45 degrees, and
// stays 0 when iParams.w is 0. The model matrix already multiplies the normal by the scale, so
// dividing by the squared scale leaves the inverse: for scale 2, 2 / 4 = 0.5. The floor of 1e-8
// covers an axis scaled to nothing.
const char* const Shaders::kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aAux;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out vec3 vParams;
out float vEdge;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 local = aPosition + vec3(0.0, aAux * iParams.x, 0.0);
    vec4 world = model * vec4(local, 1.0);
    // How far the normal leans off the nearest axis: 0 on a flat face, most along a rounded edge.
    vec3 an = abs(aNormal);
    vEdge = (1.0 - max(max(an.x, an.y), an.z)) * iParams.w;
    // Normals go through the inverse transpose; for rotation times scale that is the rotation
    // times the inverse scale, and the scale is the length of each model column.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                   dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = iColor.rgb;
    vParams = iParams.xyz;
    gl_Position = uViewProj * world;
}
)";

// Lights a mesh with sun, sky and ground colours in linear values. Edge lines reach full strength
// at vEdge 0.2, leaving 0.45 of the colour. Contact darkening takes the floor to be at world y 0:
// an upright face has 0.72 of its colour there and all of it from 0.4 up, while level faces and
// instances marked as ground are spared. Glint is multiplied by ndl and the shadow, so faces
// turned from the sun or shaded show none. softClip leaves values up to 0.8 alone and bends
// brighter ones towards 1: 1.0 becomes 0.8 + 0.2 * 0.632 = 0.926. uSunDir must be a unit vector
// pointing towards the sun.
const char* const Shaders::kLitFragment =
    "#version 300 es\n"
    "precision highp float;\n" BL_COLOUR_HELPERS BL_SHADOW_LOOKUP R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uEye;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in vec3 vParams;
in float vEdge;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 base = toLinear(vColor);
    // A dark line along the rounded edges: each brick, and each layer of a tower, stands apart.
    base *= 1.0 - 0.55 * smoothstep(0.03, 0.2, vEdge);
    if (vParams.z < 0.5) {
        // Contact darkening where upright faces meet the floor.
        float ao = mix(0.72, 1.0, smoothstep(0.0, 0.4, vWorld.y));
        base *= mix(1.0, ao, step(-0.05, vWorld.y) * (1.0 - abs(n.y)));
    }
    float ndl = max(dot(n, uSunDir), 0.0);
    float sh = shadowAt(vWorld, n);
    vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(v + uSunDir);
    float gloss = clamp(vParams.y, 0.0, 1.0);
    float glint = pow(max(dot(n, h), 0.0), mix(10.0, 90.0, gloss)) * gloss * 0.55;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    vec3 col = base * (hemi + uSunColor * ndl * sh) + uSunColor * glint * sh * ndl +
               rim * uSkyColor * base;
    oColor = vec4(toDisplay(softClip(col)), 1.0);
}
)";

// Has to move vertices exactly as kLitVertex does, the aAux lift included, or shadows would come
// away from their meshes. It reads the same instance layout but skips locations 1 and 7, since
// depth needs neither normal nor colour. The matrix must be the one shadowAt later uses to look
// the depth up.
const char* const Shaders::kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in float aAux;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 8) in vec4 iParams;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 local = aPosition + vec3(0.0, aAux * iParams.x, 0.0);
    gl_Position = uLightViewProj * (model * vec4(local, 1.0));
}
)";

// Writes no colour: the depth comes from gl_Position by itself. The empty stage is still needed,
// because OpenGL ES 3.0 does not link a program without a fragment shader.
const char* const Shaders::kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Raises the water by three sine waves taken at world x and z, so neighbouring surfaces at the
// same time value meet without a step. The amplitudes add up to at most 0.05 + 0.03 + 0.015 =
// 0.095 units up or down. The slope is the derivative of the same waves, hence the extra k[i] and
// the cosine; change a wave and both lines must follow. The normal is built from that slope alone,
// which assumes a level surface. The shortest wave is about 6.283 / 1.6 = 3.9 units long, so the
// mesh needs vertices much closer together than that to show it.
const char* const Shaders::kWaterVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
// A few travelling swells; returns the height and its slope in x and z.
vec3 swell(vec2 p, float t) {
    vec3 r = vec3(0.0);
    vec2 d[3] = vec2[3](vec2(0.8, 0.6), vec2(-0.5, 0.85), vec2(0.95, -0.3));
    float k[3] = float[3](0.55, 0.9, 1.6);
    float a[3] = float[3](0.05, 0.03, 0.015);
    float w[3] = float[3](0.9, 1.3, 2.1);
    for (int i = 0; i < 3; ++i) {
        float ph = dot(d[i], p) * k[i] + t * w[i];
        r.x += a[i] * sin(ph);
        r.yz += a[i] * k[i] * cos(ph) * d[i];
    }
    return r;
}
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 s = swell(world.xz, uTime);
    world.y += s.x;
    vWorld = world.xyz;
    vNormal = normalize(vec3(-s.y, 1.0, -s.z));
    gl_Position = uViewProj * world;
}
)";

// Colours the water by its distance to the shore, which the map stores as a fraction of
// uShoreRange. The shallow tint fades with exp(-dist / 1.4), so 1.4 units out 0.37 of it is left.
// The shadow lookup uses a straight-up normal, not the rippled one, to keep shadow edges steady.
// `open` takes the largest distance here and at four points 0.7 units away: 0.15 or less means a
// shaft, darkened to 0.55 and without the foam band. Rings lie 6.283 / 7 = 0.9 units apart, bent
// by the ripples, and drift outwards at 1.8 / 7 = 0.26 units per unit of uTime.
const char* const Shaders::kWaterFragment =
    "#version 300 es\n"
    "precision highp float;\n" BL_COLOUR_HELPERS BL_SHADOW_LOOKUP R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uEye;
uniform vec4 uColor;
uniform float uTime;
uniform sampler2D uShore;
uniform vec4 uShoreRect;   // min x, min z, 1 / width, 1 / depth
uniform float uShoreRange; // world units the shore map's 1.0 stands for
in vec3 vWorld;
in vec3 vNormal;
out vec4 oColor;
// Smooth, slowly drifting ripples: sines warped by sines, no lattice to show through.
float ripple(vec2 p, float t) {
    p += 0.9 * vec2(sin(p.y * 0.73 + t * 0.55), cos(p.x * 0.61 - t * 0.47));
    p += 0.45 * vec2(sin(p.y * 1.57 - t * 0.8), cos(p.x * 1.31 + t * 0.7));
    return 0.5 + 0.5 * sin(p.x * 1.2 + t * 0.9) * cos(p.y * 1.05 - t * 0.65);
}
void main() {
    vec2 uv = (vWorld.xz - uShoreRect.xy) * uShoreRect.zw;
    float dist = texture(uShore, uv).r * uShoreRange;
    float n1 = ripple(vWorld.xz * 0.9, uTime);
    float n2 = ripple(vWorld.xz * 2.1 + vec2(5.2, 1.3), uTime * 1.3);
    vec3 deep = toLinear(uColor.rgb);
    vec3 shallow = toLinear(mix(uColor.rgb, vec3(0.55, 0.95, 0.92), 0.65));
    float nearShore = exp(-dist / 1.4);
    vec3 col = mix(deep * 0.85, shallow, nearShore);
    // Light ripples crossing the water.
    float caustic = smoothstep(0.62, 0.95, n1 * 0.55 + n2 * 0.45);
    col += vec3(0.05, 0.09, 0.09) * caustic * (0.4 + nearShore);
    vec3 n = normalize(vNormal + vec3(n2 - 0.5, 0.0, n1 - 0.5) * 0.12);
    float sh = shadowAt(vWorld, vec3(0.0, 1.0, 0.0));
    float ndl = max(dot(n, uSunDir), 0.0);
    col *= 0.55 + 0.45 * ndl * mix(0.55, 1.0, sh);
    vec3 v = normalize(uEye - vWorld);
    float glint = pow(max(dot(reflect(-uSunDir, n), v), 0.0), 60.0);
    col += uSunColor * glint * 0.35 * sh;
    float fresnel = pow(1.0 - max(dot(n, v), 0.0), 4.0);
    col = mix(col, toLinear(uSkyColor), fresnel * 0.35);
    // Water hemmed in on every side (a hole in the island) is a deep, shaded shaft, not surf:
    // how far the shore runs on at a few steps around tells the two apart.
    float room = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 step = vec2(i == 0 ? 0.7 : (i == 1 ? -0.7 : 0.0), i == 2 ? 0.7 : (i == 3 ? -0.7 : 0.0));
        room = max(room, texture(uShore, uv + step * uShoreRect.zw).r * uShoreRange);
    }
    float open = smoothstep(0.15, 0.6, max(room, dist));
    col *= mix(0.55, 1.0, open);
    // Foam: a band along the shore and rings running out from it.
    float edge = (1.0 - smoothstep(0.05, 0.32 + 0.12 * n1, dist)) * open;
    float rings = smoothstep(0.78, 0.95, sin(dist * 7.0 - uTime * 1.8 + n2 * 2.0) * 0.5 + 0.5);
    rings *= exp(-dist / 0.9) * step(0.02, dist) * smoothstep(0.3, 0.6, n1 + 0.2);
    float foam = clamp(edge + rings * 0.6, 0.0, 1.0);
    col = mix(col, vec3(0.96, 0.99, 1.0), foam * 0.85);
    oColor = vec4(toDisplay(softClip(col)), 1.0);
}
)";

// Builds a camera-facing quad with no corner buffer: vertex ids 0 to 3 give (-1, -1), (1, -1),
// (-1, 1) and (1, 1), the order of a four-vertex triangle strip. Corners reach 1 from the centre
// and the size is the full width, hence the 0.5. A paper strip is squeezed before it is rolled, so
// it narrows along its own width: seen edge-on (flip 0) it keeps 0.18 of the width and 0.72 of its
// brightness. The camera axes must have unit length, or the particles change size.
const char* const Shaders::kParticleVertex = R"(#version 300 es
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out float vPaper;
out float vShade;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vUv = corner;
    vec2 c = corner;
    vPaper = iParams.y;
    vShade = 1.0;
    if (iParams.y > 0.5) {
        // A paper strip tumbling: its width swings as it turns over.
        float flip = cos(iParams.z);
        c *= vec2(0.18 + 0.82 * abs(flip), 0.55);
        vShade = 0.72 + 0.28 * abs(flip);
    }
    float s = sin(iParams.x), k = cos(iParams.x);
    c = vec2(c.x * k - c.y * s, c.x * s + c.y * k);
    vec3 world = iPositionSize.xyz + (uCameraRight * c.x + uCameraUp * c.y) * iPositionSize.w * 0.5;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Paper fills its whole quad. Other particles are soft discs, full up to half the radius and gone
// at radius 1, so the quad's corners at 1.41 do not show; their centre is mixed a quarter of the
// way to white. Nearly clear pixels are dropped before they reach blending. Since the colour is
// already multiplied by alpha, the blend function must use a source factor of one. Colours stay
// display values here, with no lighting.
const char* const Shaders::kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vPaper;
in float vShade;
out vec4 oColor;
void main() {
    float a;
    vec3 rgb = vColor.rgb;
    if (vPaper > 0.5) {
        a = vColor.a;
        rgb *= vShade;
    } else {
        float r = length(vUv);
        a = vColor.a * (1.0 - smoothstep(0.5, 1.0, r));
        rgb = mix(rgb, vec3(1.0), 0.25 * (1.0 - r));
    }
    if (a <= 0.003) discard;
    oColor = vec4(rgb * a, a);  // premultiplied
}
)";

// Covers the screen with a single triangle and no vertex data: ids 0, 1 and 2 give (-1, -1), (3,
// -1) and (-1, 3), and the parts beyond the screen are clipped. Over the visible area vUv still
// runs from 0 to 1. Depth lands exactly on the far plane, so a strict less-than test against a
// buffer cleared to 1 would reject it.
const char* const Shaders::kBackgroundVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const Shaders::kBackgroundFragment = R"(#version 300 es
precision mediump float;
uniform vec3 uTop;
uniform vec3 uBottom;
in vec2 vUv;
out vec4 oColor;
void main() {
    vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
    float vignette = 1.0 - 0.12 * dot(vUv - 0.5, vUv - 0.5) * 2.0;
    // A touch of noise keeps a long gradient from banding.
    float d = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) / 255.0;
    oColor = vec4(c * vignette + d, 1.0);
}
)";

// Stretches a four-vertex strip over one canvas rectangle. Kinds 0 to 4 gain a pixel on each side:
// a box 10 wide becomes a quad 12 wide with vLocal from -6 to 6, while vSize stays 10, so the
// fragment shader still measures to the true edge. Glyphs get no margin, since it would stretch
// their atlas rectangle. v is flipped because the screen's y runs up while v0 belongs to the top
// of the glyph. Kind and icon are passed flat, as they select a branch and must not be
// interpolated.
const char* const Shaders::kUiVertex = R"(#version 300 es
layout(location = 0) in vec4 iRect;    // x, y, width, height in pixels (y up)
layout(location = 1) in vec4 iColor;   // premultiplied later
layout(location = 2) in vec4 iUv;      // atlas rectangle of a glyph (u0, v0, u1, v1)
layout(location = 3) in vec4 iShape;   // kind, corner radius px, icon, softness px
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vSize;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    // Shapes get a pixel of room so their edges can fade out smoothly.
    float pad = iShape.x < 4.5 ? 1.0 : 0.0;
    vec2 p = iRect.xy - pad + corner * (iRect.zw + 2.0 * pad);
    vLocal = (corner - 0.5) * (iRect.zw + 2.0 * pad);
    vSize = iRect.zw;
    vUv = mix(iUv.xy, iUv.zw, vec2(corner.x, 1.0 - corner.y));
    vColor = iColor;
    vShape = iShape;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Draws shapes from signed distances, negative inside. Stars and icons are worked out in a box of
// half-size 1 and scaled back to pixels, so coverage 0.5 - d always fades over one pixel: 0.5 on
// the outline, 1 half a pixel inside. Icons 7 to 10 are one arrow turned by quarters; for icon 8
// the point (1, 0) maps to (0, 1), the arrow's tip side, so it points right. An unknown icon
// number gives a rounded square. Glyph outlines sit at 0.5 in the atlas, and fwidth fits the fade
// to the size on screen. The output is premultiplied.
const char* const Shaders::kUiFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
uniform float uAtlasSpread;  // distance field pixels per unit of coverage change
in vec2 vLocal;
in vec2 vSize;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
out vec4 oColor;

float sdBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdStar(vec2 p, float r, float inner) {
    // Five points, one straight up.
    const float k = 3.14159265 / 5.0;
    float a = atan(p.x, p.y);
    float seg = mod(a + k, 2.0 * k) - k;
    vec2 q = length(p) * vec2(sin(abs(seg)), cos(seg));
    vec2 tip = vec2(0.0, r);
    vec2 valley = inner * r * vec2(sin(k), cos(k));
    vec2 e = valley - tip;
    vec2 w = q - tip;
    float h = clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    float d = length(w - e * h);
    float side = e.x * w.y - e.y * w.x;
    return side < 0.0 ? -d : d;
}
float sdArc(vec2 p, float r, float width, float gapFrom, float gapTo) {
    float a = atan(p.y, p.x);
    float d = abs(length(p) - r) - width;
    bool inGap = gapFrom < gapTo ? (a > gapFrom && a < gapTo) : (a > gapFrom || a < gapTo);
    if (inGap) {
        vec2 e1 = r * vec2(cos(gapFrom), sin(gapFrom));
        vec2 e2 = r * vec2(cos(gapTo), sin(gapTo));
        d = min(length(p - e1), length(p - e2)) - width;
    }
    return d;
}
// Pictograms in a box of half-size 1 (y up); distance in the same units.
float sdIcon(int icon, vec2 p) {
    if (icon == 0) {  // play
        return sdTriangle(p, vec2(-0.45, -0.6), vec2(0.65, 0.0), vec2(-0.45, 0.6)) - 0.08;
    } else if (icon == 1) {  // restart: an open ring with an arrow head
        float ring = sdArc(p, 0.55, 0.11, 0.35, 1.25);
        vec2 tip = 0.55 * vec2(cos(0.35), sin(0.35));
        float head = sdTriangle(p, tip + vec2(-0.32, 0.02), tip + vec2(0.28, 0.1),
                                tip + vec2(0.05, -0.38)) - 0.03;
        return min(ring, head);
    } else if (icon == 2) {  // next: two chevrons
        float a = min(sdSegment(p, vec2(-0.5, 0.5), vec2(-0.05, 0.0)),
                      sdSegment(p, vec2(-0.05, 0.0), vec2(-0.5, -0.5)));
        float b = min(sdSegment(p, vec2(0.05, 0.5), vec2(0.5, 0.0)),
                      sdSegment(p, vec2(0.5, 0.0), vec2(0.05, -0.5)));
        return min(a, b) - 0.12;
    } else if (icon == 3) {  // close
        return min(sdSegment(p, vec2(-0.5, -0.5), vec2(0.5, 0.5)),
                   sdSegment(p, vec2(-0.5, 0.5), vec2(0.5, -0.5))) - 0.12;
    } else if (icon == 4) {  // pause
        return min(sdBox(p - vec2(-0.28, 0.0), vec2(0.14, 0.55), 0.06),
                   sdBox(p - vec2(0.28, 0.0), vec2(0.14, 0.55), 0.06));
    } else if (icon == 5) {  // settings: a cog
        float a = atan(p.y, p.x);
        float teeth = smoothstep(-0.2, 0.2, cos(a * 8.0)) * 0.16;
        float body = length(p) - (0.55 + teeth);
        return max(body, -(length(p) - 0.22));
    } else if (icon == 6) {  // hand: a pointing finger over a palm
        float finger = sdSegment(p, vec2(-0.05, 0.05), vec2(-0.05, 0.72)) - 0.13;
        float palm = sdBox(p - vec2(0.08, -0.3), vec2(0.35, 0.32), 0.16);
        float thumb = sdSegment(p, vec2(-0.25, -0.2), vec2(-0.5, 0.05)) - 0.11;
        return min(min(finger, palm), thumb);
    } else if (icon >= 7 && icon <= 10) {  // arrows up, right, down, left: one turned
        float a = 1.5707963 * float(icon - 7);
        vec2 q = vec2(cos(a) * p.x - sin(a) * p.y, sin(a) * p.x + cos(a) * p.y);
        float head = sdTriangle(q, vec2(-0.62, 0.05), vec2(0.62, 0.05), vec2(0.0, 0.72)) - 0.06;
        float shaft = sdBox(q - vec2(0.0, -0.3), vec2(0.2, 0.4), 0.06);
        return min(head, shaft);
    } else if (icon == 11) {  // lock: a body and a shackle
        float body = sdBox(p - vec2(0.0, -0.22), vec2(0.5, 0.38), 0.1);
        float shackle = sdArc(p - vec2(0.0, 0.16), 0.3, 0.09, -2.8, -0.34);
        return min(body, shackle);
    } else if (icon == 12) {  // home: a roof over a house with a door
        float roof = sdTriangle(p, vec2(-0.7, 0.05), vec2(0.7, 0.05), vec2(0.0, 0.68)) - 0.04;
        float house = sdBox(p - vec2(0.0, -0.3), vec2(0.45, 0.36), 0.04);
        float door = sdBox(p - vec2(0.0, -0.44), vec2(0.12, 0.22), 0.02);
        return max(min(roof, house), -door);
    } else if (icon == 13) {  // bulb: a glass over a screwed base
        float glass = length(p - vec2(0.0, 0.18)) - 0.46;
        float neck = sdBox(p - vec2(0.0, -0.3), vec2(0.22, 0.14), 0.04);
        float base = sdBox(p - vec2(0.0, -0.58), vec2(0.16, 0.08), 0.06);
        return min(min(glass, neck), base);
    } else if (icon == 14) {  // bricks: three bricks stacked, staggered
        float d = sdBox(p - vec2(-0.26, -0.42), vec2(0.32, 0.16), 0.05);
        d = min(d, sdBox(p - vec2(0.42, -0.42), vec2(0.32, 0.16), 0.05));
        d = min(d, sdBox(p - vec2(0.08, -0.02), vec2(0.34, 0.16), 0.05));
        d = min(d, sdBox(p - vec2(-0.12, 0.38), vec2(0.34, 0.16), 0.05));
        return max(d, sdBox(p, vec2(0.76), 0.0));
    } else if (icon == 15) {  // levels: a grid of nine squares
        vec2 c = p - clamp(floor(p / 0.46 + 0.5), -1.0, 1.0) * 0.46;
        return sdBox(c, vec2(0.16), 0.05);
    }
    return sdBox(p, vec2(0.5), 0.1);
}

void main() {
    int kind = int(vShape.x + 0.5);
    float coverage;
    vec2 halfSize = vSize * 0.5;
    if (kind == 0) {  // rectangle
        float d = sdBox(vLocal, halfSize, 0.0);
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 1) {  // rounded rectangle
        float r = min(vShape.y, min(halfSize.x, halfSize.y));
        float d = sdBox(vLocal, halfSize, r);
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 2) {  // circle or ellipse
        vec2 q = vLocal / max(halfSize, vec2(1e-3));
        float d = (length(q) - 1.0) * min(halfSize.x, halfSize.y);
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 3) {  // star
        float s = min(halfSize.x, halfSize.y);
        float d = sdStar(vLocal / s, 1.0, 0.45) * s;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else if (kind == 4) {  // icon
        float s = min(halfSize.x, halfSize.y);
        float d = sdIcon(int(vShape.z + 0.5), vLocal / s) * s;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    } else {  // glyph from the distance-field atlas
        float dist = texture(uAtlas, vUv).r;
        float w = max(fwidth(dist), 1e-4) * 0.7;
        coverage = smoothstep(0.5 - w, 0.5 + w, dist);
    }
    float a = vColor.a * coverage;
    if (a <= 0.002) discard;
    oColor = vec4(vColor.rgb * a, a);
}
)";

}  // namespace render
