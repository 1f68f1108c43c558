#pragma once
// A damaged file: what is wrong and on which line. The reader stops at the first one.
#include <stdexcept>
#include <string>

namespace dxf {

class DxfError : public std::runtime_error {
 public:
  DxfError(long line, const std::string& what) : std::runtime_error(what), m_line(line) {}
  long line() const { return m_line; }

 private:
  long m_line;
};

}  // namespace dxf
