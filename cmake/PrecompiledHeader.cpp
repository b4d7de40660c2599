// The precompiled Qt headers are built with this empty file
// (cmake/VelmorinPrecompile.cmake); the targets of one kind reuse them.
