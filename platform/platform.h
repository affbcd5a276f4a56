// Everything the game may call of the system.
#pragma once

#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "platform/queue.h"
#include "platform/random.h"
#include "platform/resource.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/window.h"
