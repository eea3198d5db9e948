#include "activity/uQuivvoForm.h" // upward: settings sits below activity
