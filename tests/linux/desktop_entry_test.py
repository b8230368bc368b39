"""The Linux export's .desktop entry, read as a desktop reads it (the desktop-entry string escapes, then the Exec
key's quoting and field codes) and run with sh: it starts the player beside the entry whatever the game's name holds
(quotes, '$', '`', '\\', '%' are the name's, never the shell's), with the file it is given, or with nothing."""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "linux"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import export  # noqa: E402  (scripts/linux/export.py)


def exec_arguments(entry, entry_path, files):
    """The command a desktop runs for the entry's Exec key, with %k and %f expanded."""
    line = next(l for l in entry.splitlines() if l.startswith("Exec="))[5:]
    value = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(m.group(1),
                                                                                                  "\\" + m.group(1)),
                   line)
    words, word, quoted, i, started = [], "", False, 0, False
    while i < len(value):
        c = value[i]
        if quoted and c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
            word += value[i + 1]
            i += 2
            continue
        if c == '"':
            quoted, started = not quoted, True
        elif c == " " and not quoted:
            if word or started:
                words.append(word)
            word, started = "", False
        else:
            word += c
        i += 1
    if word or started:
        words.append(word)
    args = []
    for w in words:
        if w == "%k":
            args.append(entry_path)
        elif w == "%f":
            args.extend(files)
        else:
            args.append(w.replace("%%", "%"))
    return args


def main():
    folder = tempfile.mkdtemp(prefix="desktop-entry-")
    problems = []
    for name in ["Démo Ludovant", 'Cash$ "Q" `touch pwned` \\b 100% $(id)']:
        program = os.path.join(folder, name)
        with open(program, "w") as f:
            f.write('#!/bin/sh\nprintf "%s|" "$0" "$@"\n')
        os.chmod(program, 0o755)
        entry = export.desktop_entry(name, name, None)
        for files in ([], ["/tmp/Mon jeu/Petit jeu.elv"]):
            args = exec_arguments(entry, os.path.join(folder, name + ".desktop"), files)
            ran = subprocess.run(args, capture_output=True, text=True, cwd=folder)
            if ran.stdout != "|".join([program] + files) + "|":
                problems.append("%r with %r ran %r (%s)" % (name, files, ran.stdout, ran.stderr.strip()))
    if os.path.exists(os.path.join(folder, "pwned")):
        problems.append("the game's name ran a command")
    if problems:
        sys.exit("\n".join(problems))
    print("the .desktop entry starts the player beside it, whatever the game's name, with or without a file")


if __name__ == "__main__":
    main()
