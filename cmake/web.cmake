# What the web build adds to the targets of the desktop build.

# Under node the lab reads and writes the host's files and standard input as the native one
# does. Node's fetch cannot read a file path, so the module is compiled synchronously instead.
target_link_options(orrery-lab PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)
