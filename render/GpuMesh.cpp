/*
 * Keeps one vertex array over three buffers: vertices and indices are filled once at construction,
 * while the instance buffer is refilled by UploadInstances. Draw then issues the instanced call,
 * so the instances have to be uploaded first and its count must stay within the last upload. The
 * four GL names have one owner at a time: moves hand them over and release deletes them. Building,
 * filling and drawing a mesh need a current GL context.
 */
#include "render/GpuMesh.h"

#include <utility>

namespace render {

GpuMesh::GpuMesh(const MeshData& data, int instanceAttributes, size_t instanceStride)
    : indexCount_(data.indices.size()), instanceStride_(instanceStride) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vao_);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, aux)));

    // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer must
    // be bound before this loop. It has no store yet; the first UploadInstances allocates it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int i = 0; i < instanceAttributes; ++i) {
        const auto loc = static_cast<GLuint>(3 + i);
        glEnableVertexAttribArray(loc);
        // Each attribute is a vec4 of 16 bytes, so i = 2 reads location 5 at byte 32. The stride
        // must cover them all: a 96-byte InstanceData has room for six, locations 3 to 8.
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(instanceStride),
                              reinterpret_cast<const void*>(static_cast<size_t>(i) * 16));
        glVertexAttribDivisor(loc, 1);
    }

    // The index buffer binding is part of the vertex array's state, so it is made while the array
    // is bound and not undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GpuMesh::~GpuMesh() {
    release();
}

// The in-class defaults have already set the names to 0, so the release inside the assignment
// finds nothing to delete.
GpuMesh::GpuMesh(GpuMesh&& o) noexcept {
    *this = std::move(o);
}

GpuMesh& GpuMesh::operator=(GpuMesh&& o) noexcept {
    if (this != &o) {
        // With this side's names deleted and zeroed first, the swaps leave zeros in `o`, whose
        // destructor then deletes nothing.
        release();
        std::swap(vao_, o.vao_);
        std::swap(vertexBuffer_, o.vertexBuffer_);
        std::swap(indexBuffer_, o.indexBuffer_);
        std::swap(instanceBuffer_, o.instanceBuffer_);
        indexCount_ = o.indexCount_;
        instanceStride_ = o.instanceStride_;
        instanceCapacity_ = o.instanceCapacity_;
    }
    return *this;
}

void GpuMesh::release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    vao_ = vertexBuffer_ = indexBuffer_ = instanceBuffer_ = 0;
}

void GpuMesh::UploadInstances(const void* data, size_t count) {
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = count * instanceStride_;
    // From a capacity of 0, a count of 100 reserves 100 + 50 + 16 = 166 instances, and later
    // uploads of up to 166 keep that size.
    if (count > instanceCapacity_) {
        // Grow with room to spare so a filling level does not reallocate every frame.
        instanceCapacity_ = count + count / 2 + 16;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * instanceStride_),
                     nullptr, GL_DYNAMIC_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * instanceStride_),
                     nullptr, GL_DYNAMIC_DRAW);
    }
    // The store was just replaced, so whatever lies past these bytes is undefined.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GpuMesh::Draw(size_t count) const {
    if (count == 0 || indexCount_ == 0) return;
    glBindVertexArray(vao_);
    // GL_UNSIGNED_SHORT has to match the uint16_t indices uploaded by the constructor.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_SHORT,
                            nullptr, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace render
