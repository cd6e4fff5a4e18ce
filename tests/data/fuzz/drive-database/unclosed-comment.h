/* never closed
{ "Family", "MODEL", "", "", "" }
