#pragma once
// Ids and names shared by the resource script and the code.

#include "framework/AfxRes.h"

// The module's name: the application title, the identity texts, the registry key, every caption.
#define VORTANE_NAME "VORTANE"

// The patch dialog and its controls.
#define IDD_APPLY_PATCH 1000
#define IDC_ROM_NAME 1000
#define IDC_BASE_FOLDER 1001
#define IDC_BROWSE_BASE 1002
#define IDC_FOLDERS 1003
#define IDC_PATCHES 1004
#define IDC_OUTPUT_FOLDER 1008
#define IDC_BROWSE_OUTPUT 1009
#define IDC_VIEWER 2015
#define IDC_FONT 2016
#define IDC_CREDITS 2017
#define IDC_README_PATH 2018
#define IDC_LAUNCH 2019
