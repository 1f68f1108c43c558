// The engine runner: opens a DXF drawing into the stand-in database, picks every
// model-space entity through the engine's picking (its prompt answered with ALL), runs the
// worker as START does, prints what the run took and made, and writes the drawing with the
// outlines appended.
//
//   outline_runner.exe IN.dxf OUT.dxf [--tolerance T] [--stop-after MS]
//
// --stop-after sets the cancel flag MS milliseconds into the run, as closing the dialog
// does, and prints how long the engine took to end after it and what it left alive.
// The last line is "result: closed|open|none vertices=N seconds=S". Exit code 0 after a
// run, 2 for bad arguments or a drawing that cannot be read or written.
#include <windows.h>
// Version 2 takes the memory query from kernel32 itself, without psapi.dll.
#define PSAPI_VERSION 2
#include <psapi.h>
#include <shellapi.h>

#include <atomic>
#include <boost/thread/thread.hpp>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AppContext.h"
#include "DxfFile.h"
#include "ProcessingDriver.h"
#include "RunData.h"
#include "Selection.h"
#include "SettingsData.h"
#include "arxhost.h"
#include "dbxutil.h"

namespace {

std::mutex g_printMutex;

// UTF-8 on standard output, one whole line at a time from any thread.
void PrintLine(const std::wstring& text) {
  std::string bytes;
  if (!text.empty()) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    bytes.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n,
                        nullptr, nullptr);
  }
  std::lock_guard<std::mutex> lock(g_printMutex);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::wstring Format(const wchar_t* format, double value) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, format, value);
  return buffer;
}

// Answers the message boxes of this process: prints their text and presses OK.
class MessageBoxPrinter {
 public:
  MessageBoxPrinter() : m_thread([this] { Watch(); }) {}
  ~MessageBoxPrinter() {
    m_stop = true;
    m_thread.join();
  }
  MessageBoxPrinter(const MessageBoxPrinter&) = delete;
  MessageBoxPrinter& operator=(const MessageBoxPrinter&) = delete;
  long Count() const { return m_count.load(); }

 private:
  void Watch() {
    while (!m_stop) {
      EnumWindows(&MessageBoxPrinter::Visit, reinterpret_cast<LPARAM>(this));
      Sleep(10);
    }
  }
  static BOOL CALLBACK Visit(HWND wnd, LPARAM param) {
    MessageBoxPrinter* self = reinterpret_cast<MessageBoxPrinter*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(wnd)) return TRUE;
    wchar_t cls[16] = {};
    GetClassNameW(wnd, cls, 16);
    HWND textWnd = GetDlgItem(wnd, 0xFFFF);
    if (std::wstring(cls) != L"#32770" || textWnd == nullptr) return TRUE;
    for (HWND seen : self->m_answered) {
      if (seen == wnd) return TRUE;
    }
    wchar_t text[4096] = {};
    GetWindowTextW(textWnd, text, 4096);
    std::wstring line = text;
    for (wchar_t& c : line) {
      if (c == L'\n') c = L'|';
    }
    PrintLine(L"message: " + line);
    self->m_answered.push_back(wnd);
    ++self->m_count;
    PostMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
  }

  std::atomic<bool> m_stop{false};
  std::atomic<long> m_count{0};
  std::vector<HWND> m_answered;  // the watcher's thread only
  std::thread m_thread;
};

// "ALL", then done.
int AnswerWithAll(const ACHAR* prompt, std::vector<Adesk::IntPtr>& names, void* context) {
  AcDbDatabase* db = static_cast<AcDbDatabase*>(context);
  int answered = 0;
  SelectionDialogue dialogue(
      db,
      [&answered](const std::wstring& text, std::wstring& line) {
        PrintLine(text + (answered == 0 ? L"ALL" : L""));
        line = answered++ == 0 ? L"ALL" : L"";
        return true;
      },
      [](const std::wstring& text) {
        if (!text.empty()) PrintLine(text);
      });
  std::vector<AcDbObjectId> ids;
  const int rc = dialogue.Run(prompt != nullptr ? prompt : L"", ids);
  names.clear();
  for (const AcDbObjectId& id : ids) {
    ads_name name = {0, 0};
    if (acdbGetAdsName(name, id) == Acad::eOk) names.push_back(name[0]);
  }
  return rc;
}

// Waits for the worker while this thread's messages are dispatched, as the main dialog's
// waiting does.
void JoinDispatching(boost::thread& thread) {
  HANDLE handle = thread.native_handle();
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  thread.join();
}

// A settings folder of the run's own, so that no user's settings file is read or written.
class TemporaryAppData {
 public:
  TemporaryAppData() {
    wchar_t tmp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, tmp);
    m_root = std::wstring(tmp) + L"rimtrace-runner-" + std::to_wstring(GetCurrentProcessId());
    SetEnvironmentVariableW(L"APPDATA", m_root.c_str());
  }
  ~TemporaryAppData() {
    std::wstring from = m_root + L'\0';
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
  }
  TemporaryAppData(const TemporaryAppData&) = delete;
  TemporaryAppData& operator=(const TemporaryAppData&) = delete;

 private:
  std::wstring m_root;
};

int Fail(const std::wstring& why) {
  PrintLine(why);
  PrintLine(L"result: none vertices=0 seconds=0");
  return 2;
}

const wchar_t* const kUsage =
    L"usage: outline_runner IN.dxf OUT.dxf [--tolerance T] [--stop-after MS]";

double ElapsedMs(const LARGE_INTEGER& since) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart - since.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

const wchar_t* const kStageNames[STAGE_COUNT] = {L"copy",  L"plane groups", L"split", L"clean",
                                                 L"graph", L"walk",         L"output"};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring inPath, outPath;
  bool haveTolerance = false;
  double tolerance = 0.0;
  long stopAfterMs = -1;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--tolerance" && i + 1 < argc) {
      wchar_t* end = nullptr;
      tolerance = std::wcstod(argv[++i], &end);
      // The settings dialog's rule: a finite number of at least 0.
      if (end == nullptr || *end != 0 || end == argv[i] || !IsUsableTolerance(tolerance)) {
        return Fail(L"bad tolerance: " + std::wstring(argv[i]));
      }
      haveTolerance = true;
    } else if (arg == L"--stop-after" && i + 1 < argc) {
      wchar_t* end = nullptr;
      stopAfterMs = std::wcstol(argv[++i], &end, 10);
      if (end == nullptr || *end != 0 || stopAfterMs < 0)
        return Fail(L"bad stop time: " + std::wstring(argv[i]));
    } else if (inPath.empty()) {
      inPath = arg;
    } else if (outPath.empty()) {
      outPath = arg;
    } else {
      return Fail(kUsage);
    }
  }
  if (inPath.empty() || outPath.empty()) return Fail(kUsage);

  std::wstring messages;
  LARGE_INTEGER frequency, loadStart, loadStop;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&loadStart);
  AcDbDatabase* db = dxf::OpenDxfFile(inPath, messages);
  QueryPerformanceCounter(&loadStop);
  if (!messages.empty()) PrintLine(messages);
  if (db == nullptr) return Fail(L"cannot read " + inPath);
  PrintLine(Format(L"load: %.6f s", static_cast<double>(loadStop.QuadPart - loadStart.QuadPart) /
                                        static_cast<double>(frequency.QuadPart)));
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  acdbHostApplicationServices()->setWorkingDatabase(db);

  TemporaryAppData appData;
  MessageBoxPrinter printer;
  RunMeasure measure;
  double workerSeconds = 0.0;
  double stopSetMs = -1.0;
  unsigned resultCode = 0;
  size_t picked = 0;
  {
    std::unique_ptr<CAppContext> context(new CAppContext());
    std::unique_ptr<CDivData> runData(new CDivData());
    if (haveTolerance && g_pSettings != nullptr) g_pSettings->tolerance = tolerance;
    PrintLine(Format(L"tolerance: %g", g_pSettings != nullptr ? g_pSettings->tolerance : 0.0));

    arxHostSetSelectionSource(&AnswerWithAll, db);
    runData->PickObjects();
    arxHostSetSelectionSource(nullptr, nullptr);
    picked = runData->pickedIds->size();
    PrintLine(L"picked: " + std::to_wstring(picked));

    g_pRunMeasure = &measure;
    LARGE_INTEGER start, stop;
    QueryPerformanceCounter(&start);
    runData->running.store(1);
    StartWorker(runData.get());
    std::unique_ptr<std::thread> stopper;
    if (stopAfterMs >= 0) {
      stopper.reset(new std::thread([&] {
        // Sleeps in short steps, so a run that ends first is not waited for long.
        while (runData->running.load() != 0 && ElapsedMs(start) < stopAfterMs) Sleep(1);
        if (runData->running.load() == 0) return;
        g_bCancel.store(1);
        stopSetMs = ElapsedMs(start);
      }));
    }
    if (runData->workerThread != nullptr) JoinDispatching(*runData->workerThread);
    QueryPerformanceCounter(&stop);
    if (stopper) stopper->join();
    g_pRunMeasure = nullptr;
    workerSeconds = static_cast<double>(stop.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
    resultCode = runData->resultCode;
  }
  if (stopAfterMs >= 0) {
    if (stopSetMs < 0) {
      PrintLine(L"stop: the run ended before " + std::to_wstring(stopAfterMs) + L" ms");
    } else {
      // The run's own clock starts a moment after the runner's; the difference is the
      // thread's start.
      PrintLine(Format(L"stop: set at %.0f ms", stopSetMs) +
                Format(L", the engine ended %.0f ms later", measure.totalSeconds * 1000.0 - stopSetMs) +
                Format(L", the worker %.0f ms later", workerSeconds * 1000.0 - stopSetMs) +
                L"; temporary entities alive: " + std::to_wstring(arxLiveTemporaryEntities()));
    }
  }

  for (int s = 0; s < STAGE_COUNT; ++s) {
    PrintLine(std::wstring(L"stage ") + kStageNames[s] + Format(L": %.6f s", measure.seconds[s]));
  }
  PrintLine(Format(L"sampling (in split): %.6f s", measure.samplingSeconds));
  PrintLine(Format(L"run: %.6f s", measure.totalSeconds));
  PrintLine(Format(L"worker: %.6f s (with its pause at the end)", workerSeconds));
  PrintLine(L"curves in: " + std::to_wstring(measure.curvesIn));
  PrintLine(L"plane groups: " + std::to_wstring(measure.groups));
  PrintLine(L"pieces: " + std::to_wstring(measure.pieces));
  PrintLine(L"nodes: " + std::to_wstring(measure.nodes));
  PrintLine(L"outline polylines: " + std::to_wstring(measure.polylines));
  PrintLine(L"outline vertices: " + std::to_wstring(measure.vertices));
  PrintLine(L"result code: " + std::to_wstring(resultCode));
  PrintLine(L"messages: " + std::to_wstring(printer.Count()));
  PROCESS_MEMORY_COUNTERS memory = {};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory))) {
    PrintLine(L"peak memory: " + std::to_wstring(memory.PeakWorkingSetSize / 1024) + L" KiB");
  }

  std::wstring saveMessages;
  const bool saved = dxf::SaveDxfFile(db, outPath, saveMessages);
  if (!saveMessages.empty()) PrintLine(saveMessages);
  acdbHostApplicationServices()->setWorkingDatabase(previous);
  delete db;
  if (!saved) return Fail(L"cannot write " + outPath);
  PrintLine(L"written: " + outPath);

  const wchar_t* result = resultCode == RESULT_CLOSED ? L"closed"
                          : resultCode == RESULT_OPEN ? L"open"
                                                      : L"none";
  PrintLine(std::wstring(L"result: ") + result + L" vertices=" + std::to_wstring(measure.vertices) +
            Format(L" seconds=%.6f", measure.totalSeconds));
  return 0;
}
