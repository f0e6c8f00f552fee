// The graphics library the game draws on the screen with: the subset of the
// Borland Graphics Interface it uses, over the platform's display.
#pragma once
#include <cstdint>

#include "resources/text.h"

constexpr int16_t grOk = 0;
constexpr int16_t grNoInitGraph = -1;
constexpr int16_t grNotDetected = -2;
constexpr int16_t grInvalidDriver = -4;
constexpr int16_t grError = -11;
constexpr int16_t grInvalidDeviceNum = -15;

using DetectRoutine = int16_t (*)();

int16_t InstallUserDriver(const Text& name, DetectRoutine detect);
// A driver image of `size` bytes held in memory; negative if it is not a driver.
int16_t RegisterBGIdriver(const void* driver, uint32_t size);
void InitGraph(int16_t& driver, int16_t& mode, const Text& path);
int16_t GraphResult();  // the last error, then 0
Text GraphErrorMsg(int16_t code);
void SetActivePage(int16_t page);
void SetVisualPage(int16_t page);
void SetColor(uint8_t colour);
uint8_t GetColor();
void SetFillStyle(int16_t pattern, uint8_t colour);
void SetWriteMode(int16_t mode);  // 0 copy, 1 exclusive or
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void ClearDevice();
void CloseGraph();
int16_t GetMaxX();
int16_t GetMaxY();

// The 256-colour driver's image, as the game registers it from memory.
extern const uint8_t svga256Driver[];
extern const uint32_t svga256DriverSize;
