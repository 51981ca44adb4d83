"""Level 3."""

PLACES = {}
