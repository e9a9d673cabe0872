// The window system, in one include.
#pragma once

#include "Backend.h"
#include "ColorDialog.h"
#include "Dialog.h"
#include "FileDialog.h"
#include "Input.h"
#include "Menu.h"
#include "MessageBox.h"
#include "MessageLoop.h"
#include "Paint.h"
#include "PropertySheet.h"
#include "Toolbar.h"
#include "Window.h"
