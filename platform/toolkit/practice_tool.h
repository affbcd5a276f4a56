// The practice tools a host's keys, buttons or page hand to its paced loop.
#pragma once

enum class PracticeTool { Pause, Step, Rewind };
