"""Level 4."""

PLACES = {}
