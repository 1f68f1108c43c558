#include "DispatchingJoin.h"

#include <windows.h>

void JoinDispatchingMessages(boost::thread& thread) {
  if (thread.joinable()) {
    HANDLE handle = thread.native_handle();
    // Sent messages already waiting count too: the first look delivers them, and the wait
    // wakes for any still unread (MWMO_INPUTAVAILABLE). PM_QS_SENDMESSAGE takes nothing off
    // the posted queue.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    while (handle != nullptr &&
           MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE) ==
               WAIT_OBJECT_0 + 1) {
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  if (thread.joinable()) thread.join();
}
