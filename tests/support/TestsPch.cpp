// The translation unit that makes the GoogleTest suites' precompiled header.
