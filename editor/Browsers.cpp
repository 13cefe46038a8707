#include "editor/VexlorEditor.h"

// The preset and library browsers and the dice tools' option call-outs.
void VexlorEditor::showPresetBrowser() {}
void VexlorEditor::showLibraryBrowser() {}
void VexlorEditor::showRandomOptions() {}
void VexlorEditor::showRepatchOptions() {}
void VexlorEditor::showReknobOptions() {}
void VexlorEditor::showAnimateOptions() {}
