#include "DxfTokenizer.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace dxf {

namespace {

std::string Quote(std::string_view text) {
  // Long or binary garbage is cut so that the message stays one readable line.
  std::string out;
  for (char c : text.substr(0, 40)) {
    unsigned char u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7F) ? '?' : c;
  }
  if (text.size() > 40) out += "...";
  return "\"" + out + "\"";
}

}  // namespace

bool GroupTypeOf(int code, GroupType& type) {
  auto in = [code](int a, int b) { return code >= a && code <= b; };
  if (in(320, 369) || in(390, 399) || in(480, 481)) {
    type = GroupType::kHandle;
  } else if (in(-5, 9) || in(100, 102) || code == 105 || in(300, 319) || in(410, 419) ||
             in(430, 439) || in(470, 479) || code == 999 || in(1000, 1009)) {
    type = GroupType::kString;
  } else if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) {
    type = GroupType::kReal;
  } else if (in(60, 79) || in(90, 99) || in(160, 179) || in(270, 299) || in(370, 389) ||
             in(400, 409) || in(420, 429) || in(440, 459) || in(1060, 1071)) {
    type = GroupType::kInteger;
  } else {
    return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = text.find_first_not_of(" \t");
  if (b == std::string_view::npos) return std::string_view();
  std::size_t e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

double ParseReal(std::string_view text, long line) {
  std::string_view t = TrimBlanks(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  double value = 0.0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || r.ec == std::errc::invalid_argument || r.ptr != t.data() + t.size()) {
    throw DxfError(line, "invalid number " + Quote(text));
  }
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow comes back as out of range too; a tiny value is still a value.
    std::size_t e = t.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-') return 0.0;
    throw DxfError(line, "number out of range " + Quote(text));
  }
  if (!std::isfinite(value)) throw DxfError(line, "number out of range " + Quote(text));
  return value;
}

std::int64_t ParseInteger(std::string_view text, long line) {
  std::string_view t = TrimBlanks(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  std::int64_t value = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || r.ec == std::errc::invalid_argument || r.ptr != t.data() + t.size()) {
    throw DxfError(line, "invalid integer " + Quote(text));
  }
  if (r.ec == std::errc::result_out_of_range) {
    throw DxfError(line, "integer out of range " + Quote(text));
  }
  return value;
}

bool TryParseHandle(std::string_view text, std::uint64_t& value) {
  std::string_view t = TrimBlanks(text);
  std::uint64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, 16);
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  value = v;
  return true;
}

std::uint64_t ParseHandle(std::string_view text, long line) {
  std::string_view t = TrimBlanks(text);
  std::uint64_t value = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), value, 16);
  if (t.empty() || r.ec == std::errc::invalid_argument || r.ptr != t.data() + t.size()) {
    throw DxfError(line, "invalid handle " + Quote(text));
  }
  if (r.ec == std::errc::result_out_of_range) {
    throw DxfError(line, "handle out of range " + Quote(text));
  }
  return value;
}

std::uint64_t Pair::OwnHandle() const { return ParseHandle(text, valueLine()); }

Tokenizer::Tokenizer(std::string_view bytes) : m_bytes(bytes) {
  // A byte order mark is not part of the first group code.
  if (m_bytes.size() >= 3 && m_bytes.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
}

bool Tokenizer::ReadLine(std::string_view& line) {
  if (m_pos >= m_bytes.size()) return false;
  std::size_t end = m_bytes.find('\n', m_pos);
  if (end == std::string_view::npos) end = m_bytes.size();
  line = m_bytes.substr(m_pos, end - m_pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  m_pos = end + 1;
  ++m_line;
  return true;
}

bool Tokenizer::Next(Pair& pair) {
  if (m_hasPushed) {
    pair = m_pushed;
    m_hasPushed = false;
    return true;
  }
  Pair p;
  do {
    std::string_view codeLine;
    if (!ReadLine(codeLine)) return false;
    p = Pair();
    p.line = m_line;
    std::string_view c = TrimBlanks(codeLine);
    int code = 0;
    auto r = std::from_chars(c.data(), c.data() + c.size(), code);
    GroupType type;
    if (c.empty() || r.ec != std::errc() || r.ptr != c.data() + c.size() || !GroupTypeOf(code, type)) {
      throw DxfError(p.line, "invalid group code " + Quote(codeLine));
    }
    p.code = code;
    if (!ReadLine(p.text)) throw DxfError(EndLine(), "unexpected end of file");
    switch (type) {
      case GroupType::kReal:
        p.real = ParseReal(p.text, p.valueLine());
        break;
      case GroupType::kInteger:
        p.integer = ParseInteger(p.text, p.valueLine());
        break;
      case GroupType::kHandle:
        // A reference the host cannot follow loses nothing it holds.
        if (!TryParseHandle(p.text, p.handle)) {
          p.handle = 0;
          ++m_ignoredPointers;
        }
        break;
      case GroupType::kString:
        break;
    }
  } while (p.code == 999);
  pair = p;
  return true;
}

Pair Tokenizer::Expect() {
  Pair p;
  if (!Next(p)) throw DxfError(EndLine(), "unexpected end of file");
  return p;
}

void Tokenizer::PushBack(const Pair& pair) {
  m_pushed = pair;
  m_hasPushed = true;
}

}  // namespace dxf
