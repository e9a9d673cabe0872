// The scene shown when no model is opened: a few coloured shapes on a ground plate.
#pragma once

#include "Scene.h"

namespace gyro::host {

Scene MakeBuiltInScene();

} // namespace gyro::host
