// A test that draws: the headless platform, a cleared frame buffer and every
// font slot empty, as the game has them before start-up fills them.
#pragma once

#include "render/frameBuffer.h"
#include "support/headlessTest.h"
#include "ui/fonts.h"

class DrawingTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    initFrameBuffer();
    clearFrameBuffer();
    initFonts();
  }
};
