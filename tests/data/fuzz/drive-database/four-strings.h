{ "Family", "MODEL", "", "" },
