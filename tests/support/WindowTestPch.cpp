// The translation unit that makes the window tests' precompiled header.
