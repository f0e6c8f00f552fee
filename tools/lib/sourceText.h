// Reading the editable sources of assets/: a text file as numbered lines, the
// refusals that name the file and line, and the pieces the formats share
// (comments, numbers, the legend that maps a character to a byte).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct SourceFile {
  std::string path;                // as messages name it
  std::vector<std::string> lines;  // without their line ends
};

// False with "path: cannot be read" when the file cannot be read.
bool readSource(const std::string& path, SourceFile& file, std::string& error);

// Writes "path:line: what" (line counted from 1; 0 names the whole file)
// into `error` and returns false, so a parser can `return refuse(...)`.
bool refuse(std::string& error, const SourceFile& file, size_t lineIndex, const std::string& what);
bool refuseFile(std::string& error, const SourceFile& file, const std::string& what);

std::string trimmed(const std::string& text);
// Blank, or a comment: the first character that is not blank is '#'.
bool isBlankOrComment(const std::string& line);
// The words of a line up to a '#' that starts a word (a trailing comment).
std::vector<std::string> wordsOf(const std::string& line);
// A whole decimal number in 0..max.
bool parseNumber(const std::string& word, long max, long& value);
// A character as messages show it: 'x', or its code when not printable.
std::string shownChar(uint8_t c);

// Character -> byte; -1 where the legend says nothing.
using Legend = std::array<int, 256>;
Legend emptyLegend();

// Reads the entries after a "legend" line (at lineIndex - 1) up to "end",
// each "<character> <value> [# comment]" with a value in 0..maxValue, into
// `legend`; later entries of the file replace earlier ones of other blocks.
// lineIndex is left on the "end" line.
bool parseLegend(const SourceFile& file, size_t& lineIndex, int maxValue, Legend& legend, std::string& error);
