// The subcommands of ludovant-tool. Each takes the arguments after the tool's name (argv[0] is the
// subcommand) and returns the process exit status.
#pragma once

int ToolPack(int argc, char** argv);
int ToolUnpack(int argc, char** argv);
int ToolCheck(int argc, char** argv);
int ToolRun(int argc, char** argv);
int ToolEval(int argc, char** argv);
