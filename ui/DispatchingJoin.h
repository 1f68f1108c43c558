#pragma once
#include <boost/thread/thread.hpp>

// Waits for a background thread of a dialog to end while delivering the messages that
// other threads send to this thread's windows. The dialogs' threads set texts, read edits
// and enable buttons with calls that wait for the dialog's thread, so a plain join from
// that thread could wait forever. Posted messages stay queued: the wait runs no input
// and no second close. Joins the thread before it returns.
void JoinDispatchingMessages(boost::thread& thread);
