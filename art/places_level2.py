"""Level 2."""

PLACES = {}
