#pragma once

#include <QtGlobal>

// The one rule of who may use the teacher tools: a signed-in user whose record has the role
// "teacher" (guests and every other role may not).
bool isTeacher();

// The signed-in user's numeric id, 0 when nobody is signed in; teacher requests send it as
// teacher_id.
qint64 currentUserId();
