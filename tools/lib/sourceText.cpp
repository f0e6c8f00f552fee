/*
 * Helpers shared by the source parsers. readSource loads a whole file as lines, refuse and
 * refuseFile put a located message into error and return false, and the rest trim, split and check
 * words. parseLegend reads a block of character-to-value entries into a Legend. It tracks which
 * characters this block has given, so a duplicate within one block is refused while a later block
 * may replace an earlier one.
 */
#include "lib/sourceText.h"

#include <cctype>
#include <fstream>
#include <sstream>

bool readSource(const std::string& path, SourceFile& file, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream whole;
  // The file is read whole and split afterwards; binary mode keeps the \r of CRLF ends, which is
  // stripped per line below, so both kinds of line end give the same lines.
  whole << in.rdbuf();
  file.path = path;
  file.lines.clear();
  std::string line;
  // getline yields no piece after a final newline, so a file ending in one gets no trailing blank
  // line; an empty file gives no lines.
  for (std::istringstream text(whole.str()); std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    file.lines.push_back(line);
  }
  return true;
}

bool refuse(std::string& error, const SourceFile& file, size_t lineIndex, const std::string& what) {
  error = file.path + ":" + std::to_string(lineIndex + 1) + ": " + what;
  return false;
}

bool refuseFile(std::string& error, const SourceFile& file, const std::string& what) {
  error = file.path + ": " + what;
  return false;
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // The length runs from the first to the last non-blank character inclusive: "  ab " gives first
  // 2, last 3, so "ab".
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isBlankOrComment(const std::string& line) {
  const std::string t = trimmed(line);
  return t.empty() || t[0] == '#';
}

std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    // A word read by >> is never empty, so word[0] exists; any word starting with '#', even "#7",
    // ends the line.
    if (word[0] == '#') break;
    words.push_back(word);
  }
  return words;
}

bool parseNumber(const std::string& word, long max, long& value) {
  // Nine digits at most keep stol within a 32-bit long; signs, spaces and empty words are refused,
  // so only plain decimal digits pass.
  if (word.empty() || word.size() > 9) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::stol(word);
  return value <= max;
}

std::string shownChar(uint8_t c) {
  // Space (32) and control codes are given as numbers rather than quoted.
  if (c > 32 && c < 127) return std::string("'") + char(c) + "'";
  return "code " + std::to_string(c);
}

Legend emptyLegend() {
  Legend legend;
  legend.fill(-1);
  return legend;
}

namespace {

// "<character> <value>" with an optional trailing comment. A line such as
// "# 7" is an entry for '#'; "# a note" or "# 16-19 water" is a comment.
bool legendEntry(const std::string& line, int maxValue, uint8_t& character, long& value, bool& isEntry) {
  const std::string t = trimmed(line);
  // Words are taken only when the second character is a blank and there are at least three
  // characters, as in "# 7"; "#x" or "#" yield no words.
  const std::vector<std::string> words =
      t.size() >= 3 && (t[1] == ' ' || t[1] == '\t') ? wordsOf(t.substr(1)) : std::vector<std::string>{};
  long number = 0;
  const bool wellFormed = words.size() == 1 && parseNumber(words[0], 999, number);
  // A line not starting with '#' is always an entry, well formed or not; a '#' line is an entry
  // only in the exact "# number" shape, and every other '#' line is a comment.
  isEntry = t[0] != '#' || wellFormed;
  if (!isEntry) return true;
  character = uint8_t(t[0]);
  value = number;
  // False when there is not exactly one number, as in "a 7 8", or when the value is over maxValue;
  // character and value are set either way.
  return wellFormed && number <= maxValue;
}

}  // namespace

bool parseLegend(const SourceFile& file, size_t& lineIndex, int maxValue, Legend& legend, std::string& error) {
  // given is local to this call, so duplicates are refused only within one block, while legend
  // keeps earlier blocks' values and is overwritten here.
  Legend given = emptyLegend();
  for (; lineIndex < file.lines.size(); ++lineIndex) {
    const std::string& line = file.lines[lineIndex];
    // Checked first, because "end" would otherwise be read as an entry for 'e' and refused.
    if (trimmed(line) == "end") return true;
    uint8_t character = 0;
    long value = 0;
    bool isEntry = false;
    // Blank lines are skipped before legendEntry, which reads t[0] and so needs a non-empty
    // trimmed line.
    if (trimmed(line).empty()) continue;
    if (!legendEntry(line, maxValue, character, value, isEntry))
      return refuse(error, file, lineIndex,
                    "a legend entry is a character and a value from 0 to " + std::to_string(maxValue));
    if (!isEntry) continue;  // a comment
    if (given[character] >= 0)
      return refuse(error, file, lineIndex, shownChar(character) + " is given twice in this legend");
    given[character] = int(value);
    legend[character] = int(value);
  }
  // Reached when the file ends with no "end": lineIndex then equals the line count, so the file's
  // last line is named.
  return refuse(error, file, lineIndex > 0 ? lineIndex - 1 : 0, "the legend has no \"end\"");
}
