/*
 * Converts the instructions source into VELLMOR.TXT bytes. It checks the line count first, then
 * each line's width and characters, and ends every line, the last included, with CR LF.
 */
#include "lib/instructions.h"

bool buildInstructions(const SourceFile& file, Bytes& text, std::string& error) {
  // The error points at the first line past the limit.
  if (file.lines.size() > size_t(instructionsMaxLines))
    return refuse(error, file, instructionsMaxLines, "more than 1000 lines: the viewer reads only 1000");
  text.clear();
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const std::string& line = file.lines[i];
    if (line.size() > size_t(instructionsMaxColumns))
      return refuse(error, file, i, "line of " + std::to_string(line.size()) + " characters: the viewer shows 60");
    for (char c : line)
      if (uint8_t(c) < 32 || uint8_t(c) > 126)
        return refuse(error, file, i, shownChar(uint8_t(c)) + " is not printable text (tabs too: use blanks)");
    text.insert(text.end(), line.begin(), line.end());
    text.push_back(13);
    text.push_back(10);
  }
  return true;
}
