#pragma once
// Records what the calling thread writes to the debugger output while it lives. Debugger
// output travels as a first-chance exception that the writer itself handles; a vectored
// handler sees it first and lets it pass on.
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

class DebugOutputCapture {
 public:
  DebugOutputCapture() : m_thread(GetCurrentThreadId()) {
    std::lock_guard<std::mutex> lock(Mutex());
    Active() = this;
    m_handler = AddVectoredExceptionHandler(1, &DebugOutputCapture::Handler);
  }
  ~DebugOutputCapture() {
    RemoveVectoredExceptionHandler(m_handler);
    std::lock_guard<std::mutex> lock(Mutex());
    Active() = nullptr;
  }
  DebugOutputCapture(const DebugOutputCapture&) = delete;
  DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

  // One entry per call, in the order of the calls. Characters outside the ANSI code page
  // may arrive as '?'.
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(Mutex());
    return m_lines;
  }
  // Every entry that contains the text.
  std::vector<std::string> LinesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : Lines())
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }

 private:
  static const DWORD kPrint = 0x40010006;      // DBG_PRINTEXCEPTION_C
  static const DWORD kPrintWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

  static LONG CALLBACK Handler(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode != kPrint && record->ExceptionCode != kPrintWide)
      return EXCEPTION_CONTINUE_SEARCH;
    std::lock_guard<std::mutex> lock(Mutex());
    DebugOutputCapture* self = Active();
    if (self == nullptr || GetCurrentThreadId() != self->m_thread || record->NumberParameters < 2)
      return EXCEPTION_CONTINUE_SEARCH;
    if (record->ExceptionCode == kPrintWide) {
      // The narrow form that may follow is the same line.
      const wchar_t* text = reinterpret_cast<const wchar_t*>(record->ExceptionInformation[1]);
      std::string narrow;
      for (const wchar_t* c = text; c != nullptr && *c != 0; ++c)
        narrow.push_back(*c < 128 ? static_cast<char>(*c) : '?');
      self->m_lines.push_back(narrow);
      self->m_skipNarrow = true;
    } else if (self->m_skipNarrow) {
      self->m_skipNarrow = false;
    } else {
      const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
      self->m_lines.push_back(text != nullptr ? text : "");
    }
    return EXCEPTION_CONTINUE_SEARCH;
  }

  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static DebugOutputCapture*& Active() {
    static DebugOutputCapture* active = nullptr;
    return active;
  }

  DWORD m_thread;
  PVOID m_handler = nullptr;
  bool m_skipNarrow = false;
  std::vector<std::string> m_lines;
};
