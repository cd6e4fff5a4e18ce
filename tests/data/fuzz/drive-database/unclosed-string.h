{ "Family", "MODEL.*", "", "", "-v 9,minutes" },
{ "Unclosed, "x", "", "", "" }
