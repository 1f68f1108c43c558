#include "CommandLine.h"

#include <cstdio>
#include <vector>

void HostPrint(const std::wstring& text) {
  if (text.empty()) return;
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::vector<char> bytes(static_cast<std::size_t>(n));
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n,
                      nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

CommandLine::CommandLine(const std::wstring& script) {
  if (!script.empty()) {
    m_file = _wfopen(script.c_str(), L"rb");
    if (m_file == nullptr) {
      m_ok = false;
      return;
    }
  }
  m_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  m_thread = CreateThread(nullptr, 0, &CommandLine::ReaderThread, this, 0, nullptr);
}

CommandLine::~CommandLine() {
  // The reader may sit in a blocking read of standard input; it ends with the process.
  if (m_thread != nullptr) CloseHandle(m_thread);
  if (m_event != nullptr) CloseHandle(m_event);
  if (m_file != nullptr) std::fclose(m_file);
}

DWORD WINAPI CommandLine::ReaderThread(void* param) {
  auto* self = static_cast<CommandLine*>(param);
  FILE* in = self->m_file != nullptr ? self->m_file : stdin;
  std::string bytes;
  int c;
  bool first = true;
  for (;;) {
    c = std::fgetc(in);
    if (c == EOF || c == '\n') {
      if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
      // A script saved with a byte order mark starts with its first command all the same.
      if (first && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
      first = false;
      if (c == EOF && bytes.empty()) break;
      int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
      std::wstring line(static_cast<std::size_t>(n), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &line[0], n);
      self->Push(line, false);
      bytes.clear();
      if (c == EOF) break;
    } else {
      bytes.push_back(static_cast<char>(c));
    }
  }
  self->Push(std::wstring(), true);
  return 0;
}

void CommandLine::Push(std::wstring line, bool end) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (end) {
      m_end = true;
    } else {
      m_lines.push_back(std::move(line));
    }
  }
  SetEvent(m_event);
}

void CommandLine::Unread(const std::wstring& line) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.push_front(line);
}

bool CommandLine::Read(const std::wstring& prompt, std::wstring& line) {
  HostPrint(prompt);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_lines.empty()) {
        line = std::move(m_lines.front());
        m_lines.pop_front();
        HostPrint(line + L"\n");  // echo, as a script run shows its input
        return true;
      }
      if (m_end) return false;
    }
    DWORD r = MsgWaitForMultipleObjects(1, &m_event, FALSE, INFINITE, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0 + 1) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }
}
