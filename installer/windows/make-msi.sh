#!/usr/bin/env bash
# Builds the MSI from a Windows program folder (as `cmake --install` lays it out) with wixl.
#   make-msi.sh PROGRAM_FOLDER INSTALLATION_NAMES_SH OUTPUT.msi
# INSTALLATION_NAMES_SH is the build's installation-names.sh: the product's version and its
# files' names come from there, as they do for the programs.
set -euo pipefail
folder=$1 names=$2 msi=$3
source "$names"
wxs=$(realpath "$(dirname "$0")/Quillaro.wxs")
msi=$(realpath "$msi")
# wixl takes the files' paths relative to where it runs.
cd "$folder"
wixl -a x64 -o "$msi" \
  -D Folder=. -D Product="$name_Product" -D Version="$name_ProductVersion" \
  -D MainProgram="$name_WindowsMainProgram" -D HelpPage="$name_HelpPage" \
  -D License="$name_License" -D DiskServiceFile="$name_WindowsDiskService" \
  -D DiskServiceName="$name_DiskServiceName" -D RunKeyPath="$name_RunKeyPath" \
  -D RunValueName="$name_RunValueName" \
  "$wxs"
