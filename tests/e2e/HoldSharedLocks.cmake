# Included by CTest after e2e_tests' discovered tests have been added.
set_tests_properties(${e2e_tests_TESTS} PROPERTIES RESOURCE_LOCK "desktop;wine_services")
