/*
 * Names four camera kinds, with fixed values from 0 to 3.
 */
#pragma once

namespace game {

enum class CameraType {
    Menu_00 = 0,
    Fps_01 = 1,
    BulletFollow_02 = 2,
    BulletSpeedFollow_03 = 3,
};

}  // namespace game
