// The resource library holds nothing but its embedded resources.
