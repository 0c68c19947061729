#pragma once
// An empty record, kept for the data that names it.
class Ct1ButtonEven {};
