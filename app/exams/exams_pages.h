#pragma once

// The pages of the mock exams, for the shell's menus, links and navigation table.

#include "exams/exam_catalog.h"
#include "exams/exam_history_page.h"
#include "exams/exam_hub.h"
#include "exams/lesen_pages.h"
#include "exams/listening_pages.h"
#include "exams/submission_histories.h"
#include "exams/vocab_exam_page.h"
