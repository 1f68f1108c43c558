// The run that START begins: the processing thread, the animation of the link area, and the
// waits of the dialog's thread for its background threads.
#include <boost/bind/bind.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/thread/thread.hpp>
#include <exception>

#include "AppContext.h"
#include "DispatchingJoin.h"
#include "MainDlg.h"
#include "ProcessingDriver.h"
#include "RunData.h"
#include "ShowMessage.h"

namespace {

const int kFramePeriodMs = 25;
const int kLastFrameMs = 100;
const int kResultPauseMs = 300;

// A run that could not start: no thread for it (the engine has told why, or the box
// below), so no result of an earlier run may stand.
const wchar_t kRunFailedResult[] = L"Failure!";
const wchar_t kRunFailedStatus[] = L"Processing failed...";
const wchar_t kNoProcessingThread[] = L"Error #PS03";

std::wstring Text(int id) { return g_pAppContext != nullptr ? g_pAppContext->GetText(id) : L""; }

void SleepMs(int ms) { boost::this_thread::sleep(boost::posix_time::milliseconds(ms)); }

}  // namespace

boost::thread* StartDialogThread(void (*body)(CMainDlg*), CMainDlg* dialog) {
  try {
    return new boost::thread(boost::bind(body, dialog));
  } catch (const std::exception&) {
    return nullptr;
  }
}

void JoinAndDelete(boost::thread*& thread) {
  if (thread == nullptr) return;
  // Only sent messages are answered meanwhile: a posted click or close waits for the
  // dialog's own loop, so no handler runs inside another.
  JoinDispatchingMessages(*thread);
  delete thread;
  thread = nullptr;
}

LRESULT CMainDlg::OnStart() {
  // A second click that came before the run disabled the button: waiting here for that run
  // would hold the dialog, its close included, until the run ended.
  if (RunInProgress()) return 0;
  CDivData* runData = g_pDivData;
  if (runData == nullptr) return 0;
  statusLabel.SetWindowText(Text(120).c_str());
  JoinAndDelete(processThread);
  MoveFocusOffRunButtons();
  // Set here, not only by the processing thread: a SELECT or START queued behind this click
  // is handled before that thread gets its buttons disabled, and must find the run going.
  runData->running.store(1);
  processThread = StartDialogThread(&ProcessThreadProc, this);
  if (processThread == nullptr) {
    runData->running.store(0);
    ShowMessage(kNoProcessingThread, m_hWnd);
    resultLabel.SetWindowText(kRunFailedResult);
    statusLabel.SetWindowText(kRunFailedStatus);
  }
  return 0;
}

void CMainDlg::MoveFocusOffRunButtons() {
  // A disabled window loses the focus, and with it Escape and Enter; EXIT stays enabled.
  const HWND focus = ::GetFocus();
  if (focus != nullptr && (focus == startButton.m_hWnd || focus == selectButton.m_hWnd ||
                           focus == settingsButton.m_hWnd || focus == aboutButton.m_hWnd)) {
    GotoDlgCtrl(exitButton.m_hWnd);
  }
}

bool CMainDlg::RunInProgress() const {
  return g_pDivData != nullptr && g_pDivData->running.load() != 0;
}

void ProcessThreadProc(CMainDlg* dialog) {
  dialog->startButton.EnableWindow(FALSE);
  dialog->selectButton.EnableWindow(FALSE);
  dialog->settingsButton.EnableWindow(FALSE);
  dialog->aboutButton.EnableWindow(FALSE);
  CDivData* runData = g_pDivData;
  // Set before the animation and the worker exist, so the worker's clearing comes after it.
  runData->running.store(1);
  dialog->animationThread = StartDialogThread(&AnimationThreadProc, dialog);
  StartWorker(runData);
  if (runData->workerThread != nullptr) runData->workerThread->join();
  if (dialog->animationThread != nullptr) {
    dialog->animationThread->join();
    delete dialog->animationThread;
    dialog->animationThread = nullptr;
  }
  // The dialog is closing: nothing of it may be touched.
  if (g_bCancel.load() != 0) return;
  dialog->selectButton.EnableWindow(TRUE);
  dialog->settingsButton.EnableWindow(TRUE);
  dialog->aboutButton.EnableWindow(TRUE);
  if (runData->workerThread == nullptr) {
    dialog->resultLabel.SetWindowText(kRunFailedResult);
    dialog->statusLabel.SetWindowText(kRunFailedStatus);
    return;
  }
  if (runData->resultCode == RESULT_CLOSED) {
    dialog->resultLabel.SetWindowText(Text(1002).c_str());
  } else if (runData->resultCode == RESULT_OPEN) {
    dialog->resultLabel.SetWindowText(Text(1004).c_str());
  }
  dialog->statusLabel.SetWindowText(Text(130).c_str());
  SleepMs(kResultPauseMs);
}

void AnimationThreadProc(CMainDlg* dialog) {
  try {
    for (;;) {
      if (g_bCancel.load() != 0) throw CANCEL_CODE;
      if (dialog->currentFrame == dialog->frames->end()) {
        dialog->currentFrame = dialog->frames->begin();
      }
      dialog->currentFrameBitmap = (*dialog->currentFrame)->bitmap;
      dialog->DrawLogoArea();
      ++dialog->currentFrame;
      if (g_pDivData->running.load() == 0) {
        SleepMs(kLastFrameMs);
        return;
      }
      SleepMs(kFramePeriodMs);
    }
  } catch (int) {
    // The stop code, or any other integer: the thread ends.
  }
}
