/*
 * Sets the graphics mode: installs a driver whose detection routine returns requestedMode,
 * registers the in-memory driver image, then calls InitGraph with driver 0 so that routine picks
 * the mode. Any failure writes a message on the console and ends the program with code 1.
 */
#include "render/graphicsSetup.h"

#include "platform/console.h"
#include "render/bgi.h"
#include "resources/formatting.h"

int16_t requestedMode = 0;

void initGraphicsSetup() { requestedMode = 0; }

int16_t detectSvga256() { return requestedMode; }

void setUpGraphics() {
  InstallUserDriver("SVGA256", detectSvga256);
  int16_t driver = 0;
  // With driver 0, InitGraph replaces this with the detection routine's answer anyway.
  int16_t mode = detectSvga256();
  if (RegisterBGIdriver(svga256Driver, svga256DriverSize) < 0) {
    platform::consoleWriteLine((Text("SVGA256 Driver") + ": " + GraphErrorMsg(GraphResult())).c_str());
    platform::exitProgram(1);
  }
  InitGraph(driver, mode, "");
  const int16_t error = GraphResult();
  if (error != 0) {
    platform::consoleWriteLine((Text("Graphics Error #") + intToText(error) + ": " + GraphErrorMsg(error)).c_str());
    platform::consoleWriteLine("You must have a VGA to run this program");
    platform::exitProgram(1);
  }
  SetActivePage(0);
  SetVisualPage(0);
  SetColor(15);
}
