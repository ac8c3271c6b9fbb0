// Everything a screen of the program needs from the windowing layer, in one include.
#pragma once

#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/DialogTemplate.h"
#include "framework/Menu.h"
#include "framework/MessageTable.h"
#include "framework/Resources.h"
#include "framework/Window.h"
