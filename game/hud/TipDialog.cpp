#include "game/hud/TipDialog.h"

TipDialog* TipDialog::instance = nullptr;

void TipDialog::pop(const std::string& text, float, TipDialogType type) {
    lastText = text;
    lastType = type;
}
void TipDialog::closePop() { lastText.clear(); }
void TipDialog::closePop(float, TipDialogType type) {
    if (lastType == type) lastText.clear();
}
void TipDialog::openPlayerHPpop() {}
