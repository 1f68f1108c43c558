#pragma once
// The main dialog: the selection count, SELECT, START with its animated link area, SETTINGS,
// ABOUT and EXIT over two painted panes and a gradient strip. One object per run of the
// command, shown again after every pick.
#include <atlapp.h>
#include <atlbase.h>
#include <atlwin.h>

#include <atomic>
#include <list>

#include "GResource.h"
#include "ThemedButtonCtrl.h"
#include "ThemedLabelCtrl.h"

namespace boost {
class thread;
}

// The end of a showing that asks the command for a pick.
const INT_PTR IDSELECT = 77;

typedef std::list<GResource*> FrameList;

class CMainDlg : public ATL::CDialogImpl<CMainDlg> {
 public:
  enum { IDD = IDD_MAIN };

  // Loads the animation frames and the two button skins from the module.
  CMainDlg();
  // Stops and joins whatever thread of the dialog still runs; frees the images, skins and
  // fonts.
  ~CMainDlg() override;
  CMainDlg(const CMainDlg&) = delete;
  CMainDlg& operator=(const CMainDlg&) = delete;

  BEGIN_MSG_MAP(CMainDlg)
  MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
  MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgndMessage)
  MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  MESSAGE_HANDLER(WM_CLOSE, OnClose)
  MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMessage)
  // Left double click, right button down and up, right double click.
  MESSAGE_RANGE_HANDLER(WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, OnMouseMessage)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
  COMMAND_ID_HANDLER(IDC_ABOUT, OnAbout)
  COMMAND_ID_HANDLER(IDC_EXIT, OnExit)
  COMMAND_ID_HANDLER(IDC_SETTINGS, OnSettings)
  COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
  COMMAND_ID_HANDLER(IDC_SELECT, OnSelect)
  COMMAND_ID_HANDLER(IDC_START, OnStartCommand)
  REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  LRESULT OnInitDialog(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  // Panes and strip; also run when a themed control renders the dialog into a memory DC.
  LRESULT OnEraseBkgnd(HDC dc);
  void DrawBevelFrame(Gdiplus::Graphics& graphics, int x, int y, int width, int height,
                      Gdiplus::ARGB light, Gdiplus::ARGB dark);
  // Any thread: the link area with currentFrameBitmap, brightened while hovering.
  void DrawLogoArea();
  void RedrawLogoArea();
  // START: the processing thread of a run.
  LRESULT OnStart();

  int stripHeight;
  CThemedButtonCtrl startButton;
  CThemedButtonCtrl selectButton;
  CThemedButtonCtrl aboutButton;
  CThemedButtonCtrl exitButton;
  CThemedButtonCtrl settingsButton;
  std::atomic<unsigned char> repaintPending;  // set by the background painting
  CThemedLabelCtrl resultLabel;
  CThemedLabelCtrl statusCaptionLabel;
  CThemedLabelCtrl statusLabel;
  int splitX;
  HBITMAP skinNormalBitmap;                // owned; 32-bit premultiplied
  HBITMAP skinAccentBitmap;                // owned
  GResource* skinNormal;                   // owned
  GResource* skinAccent;                   // owned
  boost::thread* hoverThread;              // owned; for as long as a showing lasts
  boost::thread* animationThread;          // owned; during a run
  boost::thread* processThread;            // owned; from START to the next START or the final close
  std::atomic<unsigned char> stopFlag;     // asks the hover thread to end
  std::atomic<unsigned char> hovering;     // the cursor is inside the link area
  std::atomic<unsigned char> linkPressed;  // the left button went down inside it
  RECT logoRect;                           // client coordinates
  Gdiplus::RectF logoRectF;
  FrameList* frames;  // owned with its elements: images 130 to 139
  FrameList::iterator currentFrame;
  Gdiplus::Bitmap* currentFrameBitmap;  // not owned
  Gdiplus::Bitmap* logoBackground;      // owned; the strip under the link area
  Gdiplus::Bitmap* stripBitmap;         // owned
  HFONT boldFont;                       // owned
  HFONT largeFont;                      // owned

 private:
  LRESULT OnEraseBkgndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnMouseMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnLButtonUp(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnAbout(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnExit(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnSettings(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnCancel(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnSelect(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);
  LRESULT OnStartCommand(WORD wNotifyCode, WORD wID, HWND hWndCtl, BOOL& bHandled);

  void MakeFonts();
  void ReadGeometry();
  void AttachLabels();
  void MakeStripBitmap();
  void MakeSkinBitmaps();
  void AttachButtons();
  void ShowSelection();
  void StopHoverThread();
  // Before the window, or the object, and what the threads draw with go: ends the hover
  // thread and waits for the processing thread, stopping a run still in progress.
  void StopThreads();
  // START and the buttons the run disables would leave the keyboard focus nowhere.
  void MoveFocusOffRunButtons();
  void SetHandCursor() const;
  // From START until the worker's end (CDivData::running).
  bool RunInProgress() const;
  void OpenWebPage() const;
};

// The hover thread: follows the cursor over the link area every 50 ms and redraws the area
// after the background was painted, until stopFlag or the cancel flag.
void HoverThreadProc(CMainDlg* dialog);
// The processing thread of one run: locks the buttons, runs the animation and the engine's
// worker, waits for both and shows the result, or the failure when no worker could start.
void ProcessThreadProc(CMainDlg* dialog);
// The animation thread: a new frame every 25 ms until the worker clears the running flag.
void AnimationThreadProc(CMainDlg* dialog);

// A new thread running body with the dialog; null when none can be started.
boost::thread* StartDialogThread(void (*body)(CMainDlg*), CMainDlg* dialog);

// Waits for a thread to end while this thread keeps answering the messages sent to its
// windows, so that a thread that sets texts or enables buttons here cannot wait for us in
// turn. Then joins and deletes it and clears the pointer. Nothing for a null pointer.
void JoinAndDelete(boost::thread*& thread);
