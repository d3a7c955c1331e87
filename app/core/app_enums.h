#pragma once

// Small state sets that several screens and controls share.
// BtnKind (primary, secondary, ghost, danger, success, signup) lives with the button control in
// ui/kit/app_button.h.
enum class QuoriReaction { cheer, calm, sorry };
enum class TourPhase { offer, tour };
enum class AnswerState { idle, pending, correct, wrong, dim };
enum class RecordStart { ok, denied, failed };
enum class WordSt { correct, wrong, missing };
enum class TypedSt { correct, misplaced, wrong };
// In the order of the subtitle choice list.
enum class SubMode { always, paused, after, newOnly };
enum class ChoiceState { none, picked, correct, wrong };
