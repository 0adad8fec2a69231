#!/usr/bin/env bash
# The folders of src/ stand in layers: each uses only the folders below it
# (through its #include lines), so that the tree shows the architecture.
# Prints every include that reaches sideways or up, and fails if there is one.
# Usage: check_layers.sh SOURCE_DIR
set -euo pipefail
src=$1/src

# What each folder may include besides itself.
declare -A may_use=(
    [mainwindow]="compare steps taskform rowgrid logview sorting filling datafiles controls log qtprompts widgetkit platform"
    [compare]="sorting controls qtprompts log widgetkit platform"
    [taskform]="tasks sorting controls rowgrid qtprompts log widgetkit platform"
    [steps]="tasks sorting controls rowgrid logview qtprompts log widgetkit platform"
    [rowgrid]="controls widgetkit platform"
    [logview]="log widgetkit platform"
    [tasks]="sorting controls log platform"
    [sorting]="controls log platform"
    [filling]="controls log platform"
    [datafiles]="controls log platform"
    [controls]="log platform"
    [log]="platform"
    [qtprompts]="platform"
    [startup]="platform"
    [widgetkit]="platform"
    [platform]=""
)

faults=0
for folder in "$src"/*/; do
    name=$(basename "$folder")
    if [[ ! -v may_use[$name] ]]; then
        echo "layers: src/$name/ is in no layer: give it its place in tests/layers/check_layers.sh"
        faults=$((faults + 1))
        continue
    fi
    while IFS=: read -r file line used; do
        [[ $used == "$name" || " ${may_use[$name]} " == *" $used "* ]] && continue
        echo "layers: ${file#"$1"/}:$line: src/$name/ includes from src/$used/, which it may not use"
        faults=$((faults + 1))
    done < <(grep -n -o -E '^#include "[a-z]+/' "$folder"*.h "$folder"*.cpp 2>/dev/null |
        sed -E 's/#include "([a-z]+)\/$/\1/')
done
((faults == 0)) || exit 1
echo "layers: every folder of src/ uses only the folders below it"
