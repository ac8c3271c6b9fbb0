// Installs the program's menus and dialogs as the windowing layer's resources.
#pragma once

#include "framework/DialogTemplate.h"
#include "framework/Menu.h"
#include "resources/DialogResources.h"
#include "resources/MenuResources.h"

TMenu MenuFromResource(const MenuResource& resource);
DialogTemplate DialogFromResource(const DialogResource& resource);
void InstallResources();
