#include "DispatchingJoin.h"

#include <windows.h>

void JoinDispatchingMessages(boost::thread& thread) {
  if (thread.joinable()) {
    HANDLE handle = thread.native_handle();
    for (;;) {
      const DWORD woken = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_SENDMESSAGE);
      if (woken != WAIT_OBJECT_0 + 1) break;  // ended, or the wait itself failed
      // Delivers every message sent to this thread; takes nothing off the posted queue.
      MSG msg;
      PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  if (thread.joinable()) thread.join();
}
