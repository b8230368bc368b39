// The console a program writes its log to, made ready before the first line.
#pragma once

// On Windows: a windowed program started from a console (cmd, PowerShell) writes into that console, and
// every console shows the log's UTF-8 as such. Elsewhere standard output is already what it should be.
void PrepareConsole();
