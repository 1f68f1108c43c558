#pragma once
// The host's command line: input lines from a script or standard input, read on a
// thread of their own so that the main thread keeps dispatching window messages.
#include <windows.h>

#include <deque>
#include <mutex>
#include <string>

class CommandLine {
 public:
  // script empty: standard input.
  explicit CommandLine(const std::wstring& script);
  ~CommandLine();
  bool ok() const { return m_ok; }

  // Prints the prompt, then waits for the next input line while dispatching messages.
  // Returns false at the end of input.
  bool Read(const std::wstring& prompt, std::wstring& line);
  // The line is the next one Read gives (the rest of a command line, as a script's
  // blank separates inputs).
  void Unread(const std::wstring& line);

 private:
  static DWORD WINAPI ReaderThread(void* self);
  void Push(std::wstring line, bool end);

  FILE* m_file = nullptr;
  bool m_ok = true;
  HANDLE m_event = nullptr;
  HANDLE m_thread = nullptr;
  std::mutex m_mutex;
  std::deque<std::wstring> m_lines;
  bool m_end = false;
};

// Writes text to the command line (standard output, UTF-8).
void HostPrint(const std::wstring& text);
