#pragma once
// The plug-in's one command: the main dialog, shown again after every pick until it is
// closed. AutoCAD's main thread, as a modal command.
void CommandMain();
