#pragma once
// The group pairs of an ASCII DXF file: a code line and a value line each. Every value
// is checked against the type its code stands for, so that a non-numeric value, a number
// out of range or a NaN stops the reading at its line wherever it stands. Two things are
// let pass, as other readers let them: comments (group 999) are dropped wherever they
// stand, and a pointer that is not a handle (some programs write a name there) is read
// as no pointer and counted.
#include <cstdint>
#include <string>
#include <string_view>

#include "DxfError.h"

namespace dxf {

enum class GroupType { kString, kReal, kInteger, kHandle };

// The type of a group code; false for a code DXF does not have.
bool GroupTypeOf(int code, GroupType& type);

struct Pair {
  int code = 0;
  std::string_view text;  // the value line as it stands (strings keep their blanks)
  double real = 0.0;      // for real groups
  std::int64_t integer = 0;  // for integer groups
  std::uint64_t handle = 0;  // for handle groups (pointers, 320 to 481); 0 for none
  long line = 0;          // line of the group code, from 1
  long valueLine() const { return line + 1; }
  // An object's own handle (groups 5 and 105), read when asked for: R12 dimension styles
  // keep block names in group 5.
  std::uint64_t OwnHandle() const;
};

class Tokenizer {
 public:
  // bytes must outlive the tokenizer and the pairs it hands out.
  explicit Tokenizer(std::string_view bytes);

  // The next pair; false at the end of the data. Throws DxfError for a bad pair.
  bool Next(Pair& pair);
  // The next pair, which must exist.
  Pair Expect();
  // The pair is read again by the next Next.
  void PushBack(const Pair& pair);
  // The line after the last one read: where "unexpected end of file" is reported.
  long EndLine() const { return m_line + 1; }
  // Pointers read so far whose value was not a handle.
  int IgnoredPointers() const { return m_ignoredPointers; }

 private:
  bool ReadLine(std::string_view& line);

  std::string_view m_bytes;
  std::size_t m_pos = 0;
  long m_line = 0;
  bool m_hasPushed = false;
  Pair m_pushed;
  int m_ignoredPointers = 0;
};

// Parsers shared with the header and table readers; they throw DxfError with line.
double ParseReal(std::string_view text, long line);
std::int64_t ParseInteger(std::string_view text, long line);
std::uint64_t ParseHandle(std::string_view text, long line);
// False, with value untouched, when the text is not a hexadecimal handle.
bool TryParseHandle(std::string_view text, std::uint64_t& value);
std::string_view TrimBlanks(std::string_view text);

}  // namespace dxf
