/*
 * Keys that pick which tip strip a text goes to.
 */
#pragma once
enum class TipDialogType { EnemyTip = 0, SignalTip = 1 };
